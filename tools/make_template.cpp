// Writes the empty table files of the Template folder from the layouts in code.
#include "data/TableLayouts.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_template FOLDER\n");
        return 2;
    }
    try {
        layouts::writeTemplate(QString::fromLocal8Bit(argv[1]));
    } catch (const db::Error& error) {
        std::fprintf(stderr, "make_template: %s\n", error.what());
        return 1;
    }
    return 0;
}
