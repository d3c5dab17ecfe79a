#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vx {

class DataSet;

// Runs Program with its Arguments as a new process: no shell, no console output, no input.
// With Bekle the call waits for the end, keeping the application's events flowing, and
// stops waiting when the application shuts down; without it the process runs on by itself.
// With SonucGoster: "İşlem tamam" when the wait ends, "İşlem gerçekleştirilemedi" when the
// process cannot start. Answers whether the process started.
bool u4KomutCalistir(const QString& Program, const QStringList& Arguments, bool SonucGoster, bool Bekle = true);

// Deletes every file of the folder (hidden ones too); sub-folders stay, and so does a file
// that cannot be deleted. A blank folder name deletes nothing.
void u4KlasorTemizle(const QString& Klasor);

// Waits Saniye seconds while the application keeps handling its events.
void u4Bekle(int Saniye);

// A synchronous HTTP POST of the text; Yanit is the reply's text, empty on any failure
// (no connection, time-out, a status other than 2xx, an address that is not http(s)).
void u4HttpPost(const QString& Adres, const QString& Govde, QString& Yanit);
QString u4HttpPost(const QString& Adres, const QString& Govde);

// Loads the library and calls its "DllRegisterServer" (Kaydet 1) or "DllUnregisterServer"
// (Kaydet 0): yes when that answers 0. No, without a message, when the library or the
// entry point is missing or the call fails. The library is unloaded afterwards.
bool u4DllKaydet(const QString& DllYolu, int Kaydet);

// Replaces each of : / \ ? * | " TAB ' by a blank, so the text can name a file.
void u4DosyaAdiDuzelt(const QString& Metin, QString& Sonuc);
QString u4DosyaAdiDuzelt(const QString& Metin);

// The local contact store that stands in for the mail program's contacts: the default
// folder with named sub-folders, one vCard file per contact.
// Folder: $VX5_HOME/Contacts when VX5_HOME is set, else <data>/Vorta/Contacts.
QString contactsFolder();

struct Contact {
    QString uid;
    QString firstName;
    QString email1;
    QString email2;
};

class ContactFolder {
public:
    explicit ContactFolder(const QString& path) : m_path(path) {}
    const QString& path() const { return m_path; }
    QList<Contact> contacts() const;
    // The contact whose first e-mail address is this one (letter case ignored).
    std::optional<Contact> findByEmail1(const QString& email) const;
    // Writes the contact's card; a contact without a uid gets one.
    void save(Contact& contact) const;

private:
    QString m_path;
};

class ContactStore {
public:
    explicit ContactStore(const QString& root = contactsFolder()) : m_root(root) {}
    ContactFolder defaultFolder() const { return ContactFolder(m_root); }
    QStringList subFolders() const;
    // The sub-folder of exactly that name, made when missing. The name may not climb out
    // of the store: separators become blanks, and a name of dots alone is refused.
    ContactFolder subFolder(const QString& name) const;
    static bool validFolderName(const QString& name);
    static QString folderNameOf(const QString& name);

private:
    QString m_root;
};

// Copies the e-mail addresses of the listed account cards (field KODU) into a sub-folder
// of the contacts that the user names: a contact found by its first address is updated,
// any other card with an address gets a new one. Cards without EMAIL are skipped.
void u4OutlookKisiEkle(DataSet& Kartlar);

} // namespace vx
