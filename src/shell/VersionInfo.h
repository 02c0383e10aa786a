#pragma once
// The content server's version file "WindowsAppVersion.inf", fetched over plain HTTP: name=value
// lines with AppInfo, Major, Minor, 32bit and 64bit.

#include <QString>

struct TVersionInfo {
    // More than four lines: the check is made, whatever they say.
    bool Checked { false };
    // The program's file, a version above 0 and an archive name that may reach the updater.
    bool Offered { false };
    // Major shl 16 or Minor, as the program's version number compares.
    int Version { 0 };
    // The 64bit value on a 64-bit processor, else the 32bit one, followed by ".zip".
    QString Archive;
};

TVersionInfo ReadVersionInfo(const QString& AText, bool AWide);
