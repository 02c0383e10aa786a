#pragma once
// The scene's table object (style 38): binds a scene to one table file, opened when the object is
// switched active, and gives scripts the current record: its number, the record count, the deleted
// mark and each field by name.

#include "scene/model/KindInterfaces.h"
#include "scene/model/ObjBase.h"

#include <memory>

class TODFFile;
class TODFObj;

class TDGObjODF : public TDGObjBase, public IDGTableFile {
public:
    TDGObjODF();
    ~TDGObjODF() override;

    void CopyFrom(const TDGObjBase& Source) override;
    [[nodiscard]] Result<bool> ReadFromStream(TByteReader& f, std::int32_t Version) override;
    // Switching on opens the table; off frees it.
    void SetActive(bool Value) override;
    const TPropertyTable& Properties() const override;
    void Draw(TDGDibContext*) override { }
    bool MouseMove(float, float) override { return false; }
    bool MouseDown(float, float) override { return false; }
    bool MouseUp(float, float, TMouseGestureInfo&) override { return false; }

    // IDGTableFile. A date field reads as none; a missing field is logged.
    std::uint8_t GetField(const QString& AName, double& Value, QString& SValue) const override;
    void SetField(const QString& AName, std::int32_t IValue, const QString& SValue) override;
    bool AppendBlank() override;
    bool InsertBlank() override;
    bool Flush() override;

    // An empty table of the open table's structure, as a plain name in the scene's folder or a
    // file of the scene's or the user's folder; false otherwise.
    bool CreateNewODF(const QString& AFilename);

    TODFObj* ODF() const { return FODF.get(); }
    const QString& ODFPath() const { return FODFPath; }
    const QString& Filename() const { return FFileName; }
    bool ReadOnly() const { return FReadOnly; }

private:
    void Open();
    TODFFile* Table() const;
    QString Candidate(const QString& name, const QString& folder) const;
    // Whether a file may be written: it lies directly in the scene's folder or the user's.
    bool Writable(const QString& file) const;

    QString FODFPath;
    QString FIndexPath;
    std::unique_ptr<TODFObj> FODF;
    bool FReadOnly { true };
    QString FFileName;
    QString FIdxFile;
};
