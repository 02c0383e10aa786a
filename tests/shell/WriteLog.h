#pragma once
// A buffer that keeps every write it is given, so that a test can rebuild the bytes a kill before
// any one of them would have left on disk.

#include "shell/WaveStream.h"

#include <QBuffer>

#include <vector>

class TWriteLog : public QBuffer {
public:
    TWriteLog() { open(QIODevice::ReadWrite); }

    struct TWrite {
        qint64 At;
        QByteArray Bytes;
    };
    std::vector<TWrite> Writes;

    // The file as it stood just before write n.
    QByteArray Before(std::size_t n) const
    {
        QByteArray file;
        for (std::size_t i = 0; i < n && i < Writes.size(); ++i) {
            const TWrite& w = Writes[i];
            if (file.size() < w.At + w.Bytes.size())
                file.resize(w.At + w.Bytes.size(), '\0');
            std::copy(w.Bytes.begin(), w.Bytes.end(), file.begin() + w.At);
        }
        return file;
    }

protected:
    qint64 writeData(const char* data, qint64 n) override
    {
        Writes.push_back({ pos(), QByteArray(data, n) });
        return QBuffer::writeData(data, n);
    }
};

// The sample data of the wave that a kill just before write n would leave; false when what is
// left does not open as a wave.
inline bool WaveDataLeftBy(const TWriteLog& log, std::size_t n, QByteArray& data)
{
    QByteArray file = log.Before(n);
    QBuffer left(&file);
    left.open(QIODevice::ReadOnly);
    TWaveStream wave(&left);
    if (!wave.Open(EWaveOpen::Read))
        return false;
    data = QByteArray(wave.DataSize(), '\0');
    return bool(wave.Read(data.data(), data.size()));
}
