// contentgen SOURCE DATA: writes the demo Data folder from the sources in content/.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: contentgen SOURCE-FOLDER DATA-FOLDER\n");
        return 2;
    }
    return 0;
}
