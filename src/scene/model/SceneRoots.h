#pragma once
// The folders a scene's scripts may reach: the data folder, the scene's own folder and the
// user's folder, fixed by the host when a scene loads. Scripts move DataPath and ScenePath
// within them and write (delete files, create and change tables) only in the scene's and the
// user's; every test is made after ".." and links are resolved.

#include <QString>

class TSceneRoots {
public:
    // Each folder as the host gives it; a folder that does not exist (or an empty text) is no root.
    void Fix(const QString& Data, const QString& Scene, const QString& User);
    // One root the host sets again after a load; the others stay.
    void FixData(const QString& Data);
    void FixScene(const QString& Scene);
    void FixUser(const QString& User);
    bool Fixed() const { return FFixed; }

    // The folder lies at or below one of the three roots.
    bool HoldsFolder(const QString& Folder) const;
    // The file (existing or not) lies in a folder at or below the scene's or the user's root, and
    // so does what it links to.
    bool MayWrite(const QString& File) const;

    // The folder with links and ".." resolved; empty when it does not exist.
    static QString Canonical(const QString& Folder);

private:
    QString FData, FScene, FUser;
    bool FFixed { false };
};
