// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QStringList>
#include <memory>

class App;
class QObject;

// The program entry: sets up the framework, the application object and runs the event loop.
int kvrMain(int argc, char** argv);

// The record files named on a command line (its first entry is the program; options go).
QStringList CommandLineDocuments(const QStringList& arguments);
// Opens each of them as a document the system handed over.
void OpenCommandLineDocuments(App& app, const QStringList& arguments);
// A filter, installed on the application while it lives, that opens the documents the system
// hands over while the program runs.
std::unique_ptr<QObject> InstallOpenDocumentFilter(App& app);
