#include "platform/Processes.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The process id that names a folder of /proc; nothing for the other folders and files there.
std::optional<unsigned long long> ProcessId(const std::string& name)
{
    unsigned long long id = 0;
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data(), end, id);
    if (name.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return id;
}

// The file a process runs, as its exe link names it; an executable replaced or removed while it
// runs keeps its path with a mark, which goes here.
std::string ExecutablePath(const std::filesystem::path& processFolder)
{
    std::error_code error;
    std::string exe = std::filesystem::read_symlink(processFolder / "exe", error).string();
    if (error)
        return {};
    constexpr std::string_view deleted = " (deleted)";
    if (exe.size() > deleted.size() && exe.ends_with(deleted))
        exe.resize(exe.size() - deleted.size());
    return exe;
}

} // namespace

std::vector<std::filesystem::path> ProcessFolders()
{
    std::error_code error;
    std::filesystem::directory_iterator it("/proc", error);
    if (error)
        return {};
    std::vector<std::pair<unsigned long long, std::filesystem::path>> processes;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            return {};
        if (const auto id = ProcessId(it->path().filename().string()))
            processes.emplace_back(*id, it->path());
    }
    std::sort(processes.begin(), processes.end());
    std::vector<std::filesystem::path> folders;
    folders.reserve(processes.size());
    for (auto& process : processes)
        folders.push_back(std::move(process.second));
    return folders;
}

int CountOwnProcessesRunning(const QString& path)
{
    // The exe links name the file with its links resolved, so the asked path is resolved too; a
    // file that no longer exists is compared as written.
    const std::filesystem::path asked(QFile::encodeName(path).toStdString());
    std::error_code error;
    std::filesystem::path target = std::filesystem::canonical(asked, error);
    if (error)
        target = std::filesystem::absolute(asked, error).lexically_normal();
    const std::string wanted = target.string();
    const uid_t user = ::getuid();
    int count = 0;
    for (const std::filesystem::path& folder : ProcessFolders()) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0 || info.st_uid != user)
            continue;
        count += ExecutablePath(folder) == wanted;
    }
    return count;
}
