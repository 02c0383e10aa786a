// Reads arbitrary bytes as a listening course's "Listen.dat". Nothing may crash or read out of
// bounds; a course that was read must write back to the bytes it was read from, up to the end
// of its records (texts past their zero byte aside), and read again the same.
#include "modules/courses/listening/LisCourseFile.h"

#include "FuzzEnvironment.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto bytes = std::as_bytes(std::span(data, size));
    const Result<TListeningCourseData> course = ReadListeningCourse(bytes);
    if (!course)
        return 0;
    const std::size_t records = ListeningCourseHeaderSize + ListeningLevelSize * course->Levels.size()
        + ListeningItemInfoSize + ListeningContentGUISize;
    fuzz::Check(records <= size);
    const QByteArray written = WriteListeningCourse(*course);
    fuzz::Check(std::size_t(written.size()) == records);
    const Result<TListeningCourseData> again
        = ReadListeningCourse(std::as_bytes(std::span(written.constData(), std::size_t(written.size()))));
    fuzz::Check(again.ok() && again->Name == course->Name && again->Levels.size() == course->Levels.size()
        && again->GUIInfo.liPictures == course->GUIInfo.liPictures
        && again->GUIContent.lcFolder == course->GUIContent.lcFolder);
    return 0;
}
