// SPDX-License-Identifier: MIT
#include "LibraryGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

// Turns the command line into a LibraryShape, has generateLibrary build it and prints the counts.
// Fields without an option keep their defaults, so the files are untagged and the seed is 1. The
// exit code is 0 on success, 1 when the shape or the build fails and 2 when DIR is not given
// exactly once.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Makes a synthetic player library in DIR (DIR/MUSIC/...)."_qs);
    parser.addHelpOption();
    const QCommandLineOption tracks(u"tracks"_qs, u"audio files in all"_qs, u"N"_qs, u"50000"_qs);
    const QCommandLineOption top(u"top"_qs, u"top-level folders"_qs, u"N"_qs, u"500"_qs);
    const QCommandLineOption depth(u"depth"_qs, u"folder levels below MUSIC"_qs, u"N"_qs, u"3"_qs);
    parser.addOptions({tracks, top, depth});
    parser.addPositionalArgument(u"DIR"_qs, u"where to make it"_qs);
    parser.process(application);
    // showHelp ends the process, so below this there is exactly one folder argument.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    LibraryShape shape;
    shape.tracks = parser.value(tracks).toInt();
    shape.topFolders = parser.value(top).toInt();
    shape.depth = parser.value(depth).toInt();
    LibraryStats stats;
    // The range checks come first, so a bad shape creates nothing. Text that is not a number reads
    // as 0, which fails for top and depth.
    if (shape.tracks < 0 || shape.topFolders < 1 || shape.depth < 1 ||
        !generateLibrary(parser.positionalArguments().first(), shape, &stats)) {
        std::fprintf(stderr, "make-library: could not make the library\n");
        return 1;
    }
    std::printf("%lld tracks, %lld other files, %lld leaf folders\n", qlonglong(stats.tracks),
                qlonglong(stats.otherFiles), qlonglong(stats.folders));
    return 0;
}
