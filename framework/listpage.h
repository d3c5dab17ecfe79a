#pragma once
// The list page of TfBaseFormDBM: its members are defined in listpage.cpp.
#include <QString>
#include <QStringList>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace vx {

// Up, Down, Page Up and Page Down typed in a search edit move the list it searches: the key
// goes to the list and the caret back to the end of the text. False for any other key.
bool searchKeyToList(QWidget* list, QLineEdit* edit, const QKeyEvent& key);

namespace listpage {

// The items of the list's select list, blank ones left out.
QStringList selectItems(const QString& list);
// The name a select item is read under: its alias, else itself.
QString itemName(const QString& item);

} // namespace listpage

} // namespace vx
