#pragma once
// The process snapshot of /proc: its process folders, and the count of this user's copies of one
// program file.

#include <QString>

#include <filesystem>
#include <vector>

// The folders of /proc that stand for processes, in process id order; empty when /proc cannot be
// listed.
std::vector<std::filesystem::path> ProcessFolders();

// How many processes of this user run the executable file at path, this process among them when
// it runs that file. A program of the same name in another folder, or another user's, is not
// counted. 0 when /proc cannot be listed.
int CountOwnProcessesRunning(const QString& path);
