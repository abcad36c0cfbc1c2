// Writes the empty table files of the Template folder from the layouts in code, and gives a data folder
// the registry files it lacks.
#include "data/TableLayouts.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool registry = argc == 4 && std::strcmp(argv[1], "--registry") == 0;
    if (argc != 2 && !registry) {
        std::fprintf(stderr, "usage: make_template TEMPLATE-FOLDER\n"
                             "       make_template --registry TEMPLATE-FOLDER DATA-FOLDER\n");
        return 2;
    }
    try {
        if (registry)
            layouts::supplyRegistry(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        else
            layouts::writeTemplate(QString::fromLocal8Bit(argv[1]));
    } catch (const db::Error& error) {
        std::fprintf(stderr, "make_template: %s\n", error.what());
        return 1;
    }
    return 0;
}
