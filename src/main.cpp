// Quillgrove start-up: the application object builds everything and runs.

#include "app/Quillgrove.h"

int main(int argc, char *argv[])
{
    Quillgrove app(argc, argv);
    return app.run();
}
