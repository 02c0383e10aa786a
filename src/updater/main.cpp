// kyvupdator ARCHIVE.zip: installs an update of the learning program and starts it again.
#include "updater/UpdaterEntry.h"

int main(int argc, char** argv)
{
    return UpdaterEntry(argc, argv);
}
