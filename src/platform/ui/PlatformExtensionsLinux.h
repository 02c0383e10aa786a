#pragma once
// The platform extensions on desktop Linux: Qt's font database and font metrics, /proc, and the
// desktop's URL handler.

#include "platform/ui/PlatformExtensions.h"

#include <QUrl>

class TPlatformExtensionsLinux final : public TPlatformExtensions {
public:
    TPlatformExtensionsLinux() = default;

    void GetSystemFonts(QStringList& FontList) const override;
    void GetFixFonts(QStringList& FontList) const override;
    // The processes of /proc in id order; kernel threads run no executable and are not listed.
    void GetRunningAplications(QStringList& Applist) const override;
    void GetTextMetrics(const QString& Text, const QFont& Font, QRectF& TextRect, float& Ascent,
        float& Descent, float& CapHeight, float& XHeight) const override;
    bool ShellOpen(const QString& Url) const override;
};

// What ShellOpen hands to the desktop: an existing file or folder (absolute, or relative to the
// working folder) as a file URL, or an address with a scheme of two or more letters as it stands.
// Empty for an empty text, a missing file, a file URL to a missing file and anything else.
QUrl ShellOpenUrl(const QString& Url);
