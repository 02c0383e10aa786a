#pragma once
// The one place where Windows font families that the program names, and that Debian lacks, become
// free Debian families; code that turns a family name into a Qt font asks MapFontFamily first.

#include <QString>
#include <QStringView>

#include <span>

struct TFontFamilyMapping {
    QStringView Windows;
    QStringView Debian;
};

// Every mapping, in no particular order. Each Debian family comes from a package that
// scripts/deps.sh installs, so measured and drawn text does not depend on what else is installed.
std::span<const TFontFamilyMapping> FontFamilyMappings();

// The free family that stands in for a Windows family (the name compared ignoring case); any
// other name comes back unchanged. The program's own families ("MyriadProCond", "Merriweather",
// "Seravek") map to the free families whose files the data folder carries under their names.
QString MapFontFamily(QStringView family);
