// Writes the empty table files of the Template folder.
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_template FOLDER\n");
        return 2;
    }
    return QDir().mkpath(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
