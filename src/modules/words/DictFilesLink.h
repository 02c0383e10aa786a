#pragma once
// The settings frame's view of the dictionary manager's downloadable files (the shell's
// TKyDictFiles), over the manager that a function gives, the running program's.

#include "shell/TaskRegistry.h"

class TDictManager;

class TDictFilesLink : public TKyDictFiles {
public:
    // Answers nothing (no file present) while no manager exists.
    explicit TDictFilesLink(TDictManager* (*AManager)());

    void CheckDataAvailable() override;
    bool GetSoundAvailable(int Index) const override;
    bool PicturesAvailable() const override;
    qint64 SoundFileSizes(int Index) const override;
    qint64 PicturesFileSize() const override;
    void CloseSound(int Index) override;
    void ClosePictures() override;

private:
    TDictManager* (*FManager)();
};
