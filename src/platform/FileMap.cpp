#include "platform/FileMap.h"

#include <csignal>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

// A page of a shared map that lies past its file's end raises SIGBUS when touched. The handler
// puts a private page of zeros in place of the faulting one when the fault lies in the map of a
// guarded read on this thread, marks that read failed and lets it go on; it hands any other fault
// to the handler that was there before.

namespace {

using filemap_detail::TGuard;

struct sigaction PreviousAction {};
std::uintptr_t PageSize = 4096;

void OnBusError(int signal, siginfo_t* info, void* context)
{
    const auto* at = static_cast<const std::uint8_t*>(info->si_addr);
    for (TGuard* guard = filemap_detail::CurrentGuard; guard; guard = guard->Outer) {
        if (at < guard->Base || at >= guard->Base + guard->Length)
            continue;
        void* page = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(at) & ~(PageSize - 1));
        if (::mmap(page, PageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
            break;
        guard->Faulted = 1;
        return;
    }
    if (PreviousAction.sa_flags & SA_SIGINFO) {
        PreviousAction.sa_sigaction(signal, info, context);
        return;
    }
    if (PreviousAction.sa_handler != SIG_DFL && PreviousAction.sa_handler != SIG_IGN) {
        PreviousAction.sa_handler(signal);
        return;
    }
    // The fault is not ours: with the old action back, the faulting access runs again and meets it.
    sigaction(SIGBUS, &PreviousAction, nullptr);
}

void InstallHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (const long size = ::sysconf(_SC_PAGESIZE); size > 0)
            PageSize = std::uintptr_t(size);
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &PreviousAction);
    });
}

} // namespace

TFileMap::~TFileMap()
{
    Unmap();
}

bool TFileMap::Map(int fd, qint64 length)
{
    if (length <= 0 || fd < 0) {
        Unmap();
        return false;
    }
    InstallHandler();
    if (FBase && fd != FFd)
        Unmap();
    void* at = FBase ? ::mremap(FBase, std::size_t(FLength), std::size_t(length), MREMAP_MAYMOVE)
                     : ::mmap(nullptr, std::size_t(length), PROT_READ, MAP_SHARED, fd, 0);
    if (at == MAP_FAILED) {
        Unmap();
        return false;
    }
    FBase = static_cast<std::uint8_t*>(at);
    FLength = length;
    FFd = fd;
    return true;
}

void TFileMap::Unmap()
{
    release();
}

void TFileMap::release() const
{
    if (FBase)
        ::munmap(FBase, std::size_t(FLength));
    FBase = nullptr;
    FLength = 0;
    FFd = -1;
}
