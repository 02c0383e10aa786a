#pragma once
// Stream helpers of the binary files: reading and writing exactly n bytes, and opening and
// closing a gap of bytes inside a stream, used to insert records and index entries in place.

#include <QIODevice>

// Moves the bytes from position to the end up by count and zeroes the gap; the stream grows by
// count. False when the arguments lie outside the stream or the device fails to read or write.
bool StreamInsertBytes(QIODevice& stream, qint64 position, qint64 count);
// Moves the bytes from position + count to the end down to position; the stream shrinks by count.
// Shrinking needs a file device or a buffer; false for other devices, for arguments outside the
// stream and when the device fails. On success the stream is left at position.
bool StreamDeleteBytes(QIODevice& stream, qint64 position, qint64 count);

// Reads n bytes at the stream's position, going on after short reads; false when the stream ends
// or fails first. got, when given, receives the bytes that were read.
bool ReadExact(QIODevice& stream, char* out, qint64 n, qint64* got = nullptr);
// Writes n bytes, going on after short writes; false when the device fails first.
bool WriteExact(QIODevice& stream, const char* data, qint64 n);
