#pragma once
// The advanced conversations of the demo content, from content/conversations/chapters.tsv: the
// chapter, item and completion tables in the data folder, the sentence sounds and the dialogues
// (spoken by espeak-ng) as the content server's two archives, and the chapter menu of the GUI
// resource file.

#include <QByteArray>
#include <QString>
#include <QStringList>

bool WriteConversations(const QString& source, const QString& data, const QString& server, QStringList& made, QString& error);
// The chapter menu (a tracker whose regions name the chapters' numbers); empty when the source
// does not read.
QByteArray ConversationMenuData(const QString& source);
