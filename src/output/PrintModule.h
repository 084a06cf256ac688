#pragma once
#include <QRectF>
#include <QString>

class QImage;

// Qt Print Support through the print module (libkorvaprint.so, see base/ProgramModules.h):
// the module alone links it, so only a window that prints ever loads it.
namespace PrintModule {

enum class Outcome { Printed, NoPrinter, CannotStart };

struct Api {
    // Prints the picture on the default printer into 'placeTwips' (twips from the printable
    // area's top left corner), with no dialog; 'printer' gets the printer's name.
    Outcome (*printPicture)(const QImage &picture, const QRectF &placeTwips, QString &printer);
};

// The module's functions, the module loaded at the first call; nullptr when it cannot be.
const Api *api();

inline constexpr char EntryPoint[] = "korvaPrintApi";
inline constexpr char ModuleName[] = "korvaprint";

} // namespace PrintModule
