#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// Modal boxes that show their text as plain text and survive their parent's death, which Qt's static
// functions do not. A parent that dies meanwhile counts as a refusal; the caller holds a QPointer to it.
// A box is never taller than the screen: of a text too long for it, the start is shown.
namespace quelvar {

// Runs a dialog that was made with new, and has it deleted later. True when it was accepted, in which case
// its widgets can be read until control returns to an event loop.
bool runModal(QDialog *dialog);

void showInformation(QWidget *parent, const QString &title, const QString &text);
void showWarning(QWidget *parent, const QString &title, const QString &text);
void showCritical(QWidget *parent, const QString &title, const QString &text);

enum class DefaultAnswer { Yes, No };

bool askYesNo(QWidget *parent, const QString &title, const QString &text, DefaultAnswer preset);
bool warnYesNo(QWidget *parent, const QString &title, const QString &text, DefaultAnswer preset);

// Each of these is empty when the user cancels.
QString askPassword(QWidget *parent, const QString &title, const QString &label);
QString askChoice(QWidget *parent, const QString &title, const QString &label, const QStringList &choices);
QString askFolder(QWidget *parent, const QString &title, const QString &startFolder);

} // namespace quelvar
