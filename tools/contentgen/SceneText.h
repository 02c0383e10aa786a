#pragma once
// What the scene texts of content/scenes share when contentgen builds their scenes: the scene
// scripts by kind and the objects with their pictures, properties, tables and scripts.

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class TDGScene;

// One object of a scene text: its kind (style), the picture it shows ("-" for none), its
// "Key:Value" lines (each ended by CR), a data table's header and rows, its event scripts.
struct TSceneObjectSource {
    int Style { 1 };
    QString Picture;
    QString Properties;
    QString TableHeader;
    QStringList TableRows;
    std::vector<std::pair<int, QString>> Scripts;
};
// The scene scripts by kind; false (error names the kind, after where) for a kind the scene has
// no script of.
bool SetSceneScripts(TDGScene& scene, const std::vector<std::pair<int, QString>>& scripts, const QString& where,
    QString& error);
// Adds the object to the scene, its picture drawn by picture and added to the image table once a
// name (pictures keeps the numbers); false (error says which, after where) for a picture that
// cannot be drawn.
bool AddSceneObject(TDGScene& scene, const TSceneObjectSource& src, const std::function<QImage(const QString&)>& picture,
    QHash<QString, int>& pictures, const QString& where, QString& error);
