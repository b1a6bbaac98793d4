// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/kvrmain.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    // The web viewer shares its GL context with the application's; it must be set first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return kvrMain(argc, argv);
}
