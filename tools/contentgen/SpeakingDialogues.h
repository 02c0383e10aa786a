#pragma once
// The speaking dialogues of the demo content: six short conversations from content/speaking,
// spoken by espeak-ng in one voice a role and joined into one sound, with a picture and a strip
// of the characters, written as speaking dialogue files into the server's "Speaking/" folder.

#include <QString>
#include <QStringList>

bool WriteSpeakingDialogues(const QString& source, const QString& server, QStringList& made, QString& error);
