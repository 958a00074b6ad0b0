// The program: every module is linked in and loaded before the shell runs.
#include "main_window.h"

int main(int argc, char **argv)
{
    return lemtaro_main(argc, argv);
}
