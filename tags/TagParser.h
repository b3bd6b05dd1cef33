// SPDX-License-Identifier: MIT
#pragma once

#include "TagReader.h"

#include <QByteArray>
#include <QtPlugin>

// What TagLib does for the run: the numbers in a file's tag bytes. It lives in a module of its own,
// loaded only when tracks are ordered by their tags, so that any other run loads no TagLib.
class TagParser
{
public:
    virtual ~TagParser() = default;
    // The numbers in `bytes`, taken as the whole file.
    virtual TrackNumbers parse(const QByteArray &bytes, TagReader::Format format) = 0;
};

#define TRACKWRIGHT_TAG_PARSER_IID "org.trackwright.TagParser/1"
Q_DECLARE_INTERFACE(TagParser, TRACKWRIGHT_TAG_PARSER_IID)
