#pragma once
// Environment variables set for one test and put back as they were, set or unset, when the
// guard goes: a test binary run whole in one process sees no variable another test left behind.

#include <QByteArray>
#include <QtGlobal>

#include <vector>

class TEnvironmentGuard {
public:
    TEnvironmentGuard() = default;
    TEnvironmentGuard(const char* name, const QByteArray& value) { Set(name, value); }
    TEnvironmentGuard(const TEnvironmentGuard&) = delete;
    TEnvironmentGuard& operator=(const TEnvironmentGuard&) = delete;
    ~TEnvironmentGuard()
    {
        for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) {
            if (it->WasSet)
                qputenv(it->Name.constData(), it->Value);
            else
                qunsetenv(it->Name.constData());
        }
    }

    void Set(const char* name, const QByteArray& value)
    {
        FSaved.push_back({ name, qEnvironmentVariableIsSet(name), qgetenv(name) });
        qputenv(name, value);
    }
    // Leaves a value the run chose itself (SDL_AUDIODRIVER=disk from outside, say).
    void SetDefault(const char* name, const QByteArray& value)
    {
        if (!qEnvironmentVariableIsSet(name))
            Set(name, value);
    }

private:
    struct TSaved {
        QByteArray Name;
        bool WasSet { false };
        QByteArray Value;
    };
    std::vector<TSaved> FSaved;
};
