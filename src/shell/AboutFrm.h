#pragma once
// The about box: the program's title picture, its version and the maker's contacts, with a link
// that opens the maker's website in the desktop's browser. Modal; a new box each time.

#include <QDialog>

class QLabel;
class TDEXImage;
class TDexButton;
class TDexPicture;
class TFxLabel;

class TKyAboutFrm : public QDialog {
public:
    explicit TKyAboutFrm(QWidget* AOwner);

    // The maker's website, an http address, and the host and telephone the box shows.
    static QString WebsiteAddress();
    static QString WebsiteHost();
    static QString Telephone();

    void lbWebsiteClick();
    // Asks the desktop to open the address; a failure shows nothing.
    static void OpenWebAddress(const QString& AURL);

    TFxLabel* VersionLabel() const { return lbVersion; }
    QLabel* WebsiteLabel() const { return lbWebsite; }
    QLabel* TelLabel() const { return lbTel; }
    TDexButton* OKButton() const { return cmdOK; }
    TDEXImage* TitlePicture() const { return dexTitle; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TDEXImage* dexTitle { nullptr };
    TDexPicture* picAbout { nullptr };
    TFxLabel* lbVersion { nullptr };
    QLabel* lbWebsite { nullptr };
    QLabel* lbTel { nullptr };
    TDexButton* cmdOK { nullptr };
};
