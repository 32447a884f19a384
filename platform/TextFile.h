// Text files written by other programs: a list of serials typed into a
// spreadsheet, a data terminal's export. They come as UTF-8 (with or without
// its byte-order mark) or, from older Windows programs, in the Turkish code
// page 1254; decodedText tells them apart.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The bytes as text: UTF-8 when they read as UTF-8 (a leading byte-order
// mark dropped), else code page 1254.
QString decodedText(const QByteArray& bytes);

// The lines of a text file (LF, CRLF or CR ends; a last empty line after the
// final end is no line). False, with the system's message in error, when the
// file cannot be read.
bool readTextLines(const QString& path, QStringList* lines, QString* error = nullptr);
