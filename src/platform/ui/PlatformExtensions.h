#pragma once
// The few operating-system queries that the UI framework does not offer: installed and fixed-pitch
// font families, running programs, the metrics of a text in a font, and opening with the desktop.

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class TPlatformExtensions {
public:
    virtual ~TPlatformExtensions() = default;
    TPlatformExtensions(const TPlatformExtensions&) = delete;
    TPlatformExtensions& operator=(const TPlatformExtensions&) = delete;

    // Every list operation appends to the list it is given and never clears it.

    // The family names of the installed fonts, in the order the system gives them; a name equal,
    // ignoring case in the user's locale, to the list's last entry is skipped.
    virtual void GetSystemFonts(QStringList& FontList) const = 0;
    // The same, for the fixed-pitch families only.
    virtual void GetFixFonts(QStringList& FontList) const = 0;
    // The executable file name (without folder) of every running process, in the order of the
    // process snapshot; nothing when no snapshot can be taken.
    virtual void GetRunningAplications(QStringList& Applist) const = 0;
    // TextRect becomes the size of Text on one line in Font, with its top-left at (0, 0); the four
    // metrics are the font's, in the same units. An empty Text sets nothing.
    virtual void GetTextMetrics(const QString& Text, const QFont& Font, QRectF& TextRect,
        float& Ascent, float& Descent, float& CapHeight, float& XHeight) const
        = 0;
    // Asks the desktop to open Url (a web address, a file or a folder) with its default handler.
    // False when there is nothing to open or the desktop refused; a handler's own failure later
    // is not seen.
    virtual bool ShellOpen(const QString& Url) const = 0;

protected:
    TPlatformExtensions() = default;
};

// The one instance, for the platform the program runs on; it lives as long as the program.
TPlatformExtensions& GlobalPlatformExtensions();
