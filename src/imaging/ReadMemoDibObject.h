#pragma once
// The DEX picture kept in a memo field of a table, turned into a new image object; split in its
// read and its decoding for callers that decode away from the GUI thread.

#include <QByteArray>
#include <QString>

#include <memory>

class TDibObject;
class TODFObj;

// A new object (without a separate alpha plane) from the memo field AName of record Num, or null
// when there is no table, it is not active, Num lies outside 1 ... Reccount or the memo is empty.
// A block that is no readable DEX picture still gives an object, an empty one. The table stays on
// record Num.
std::unique_ptr<TDibObject> ReadMemoDibObject(TODFObj* Table, int Num, const QString& AName);

// The read half: moves the table to record Num and returns the memo's bytes; empty in every case
// where ReadMemoDibObject gives null. Touches the table, so it belongs on the table's thread.
QByteArray ReadMemoDibBlock(TODFObj* Table, int Num, const QString& AName);

// The decoding half: null for an empty block, else an object holding what LoadFromBuffer read.
// Touches nothing shared, so any thread may run it.
std::unique_ptr<TDibObject> DibObjectFromMemoBlock(const QByteArray& block);
