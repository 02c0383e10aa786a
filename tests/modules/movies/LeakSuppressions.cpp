// PulseAudio, which Qt Multimedia asks for the sound devices as soon as a video view exists,
// keeps its client context until the process ends; LeakSanitizer is told about that one library.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse.so\n";
}
