#pragma once
// The phrase pages of the basic conversations: PhraseContent.oda from
// content/speaking/PhraseContent.txt, its lines pointing at the sounds of Phrases.oda.

#include <QString>
#include <QStringList>

bool WritePhraseContent(const QString& source, const QString& data, QStringList& made, QString& error);
