#pragma once

#include <QByteArray>
#include <QString>

// The stored files of the demo's documents, written in code so that the net layer needs no Qt Gui:
// a one-page PDF for a memorandum, a PNG scan for a passport and a Word file for a power of attorney,
// each small and marked as sample data, so that the preview and the print packet have real bytes.
namespace rarade::demo {

enum class FileKind { word, picture, pdf };

// The kind of demo document i (power of attorney, passport, memorandum, in turn).
FileKind fileKindOf(int index);
// The file name's ending with its dot, and the media type a server stores with it.
QString fileSuffix(FileKind kind);
QByteArray mediaType(FileKind kind);

// The bytes of demo document i: its kind's file, numbered with i + 1 as its name is.
QByteArray fileBytes(int index);

QByteArray memorandumPdf(int number);
// A library book of that many pages under a Latin title.
QByteArray libraryBookPdf(const QByteArray &title, int pages);
QByteArray passportPng(int number);
QByteArray powerOfAttorneyDocx(int number);

} // namespace rarade::demo
