#pragma once
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace vx {

class DataSet;

// A password kept enciphered in a field of the form's table: the box shows it deciphered
// while the row is shown and edited, and only a changed password is enciphered again.
class CipheredPasswordBox {
public:
    using Cipher = std::function<QString(const QString&)>;
    CipheredPasswordBox(QString field, QString besideField, Cipher decipher, Cipher encipher);

    // Before the screen is built: the box on the entry panel, read-only until an edit.
    QLineEdit* create(QWidget* panel, const QString& objectName);
    // After the screen is built: the length the field holds, below `besideField`, shown.
    void place(const DataSet& d, QWidget* panel);
    // The stored password of the current row (empty without a row).
    void showStored(const DataSet& d);
    void clear();
    // Enabled only while the row is edited; back to the stored text when it is not.
    void stateChanged(const DataSet& d);
    // Before the post: a changed password is enciphered into the field.
    void writeInto(DataSet& d) const;
    bool modified() const;
    QLineEdit* edit() const { return m_edit; }

private:
    QString m_field, m_beside;
    Cipher m_decipher, m_encipher;
    QLineEdit* m_edit = nullptr;
};

} // namespace vx
