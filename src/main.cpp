#include "app/kvrmain.h"

int main(int argc, char** argv)
{
    return kvrMain(argc, argv);
}
