#pragma once
// The demo books: from the texts of content/books, packed book tables with their covers and
// introductions; the audio books read by espeak-ng, with the sentence list of each chapter. The
// device books go into the books folder beside DATA (a new user's Books), the server books with
// their side files (cover, thumbnail, introduction) and the catalogue into SERVER's "Books/".

#include <QString>
#include <QStringList>

// Writes the books of SOURCE/books; server books only when server is not empty. Appends the
// files made to made.
bool WriteDemoBooks(const QString& source, const QString& data, const QString& server, QStringList& made, QString& error);
