/*
 * Finds icons for Turkish captions and sets the look of the whole application. A caption is
 * stripped by plainCaption(), looked up whole in captionTable() and turned into a theme icon;
 * menuIcon() goes on to search kMenuWords when that gives nothing. installProgramLook() sets
 * locale, translators and icon theme, then puts an IconGiver on the application, which sends tool
 * buttons and menu entries through the same lookup. Call it before windows are built, since the
 * filter sees only the polish and add events that follow it.
 */
#include "framework/icons.h"

#include "core/db/turkish.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLinearGradient>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>
#include <QToolButton>
#include <QTranslator>

namespace vx {

namespace {

// Texts of Qt's file dialog that Qt's Turkish file lacks (the file kinds moved to a context
// of their own in Qt 6).
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    // The base class counts as empty while no file is loaded, and installTranslator() reports an
    // empty translator as not installed.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        // A null string means "not mine": Qt then asks the next translator, so other contexts
        // still reach Qt's own file.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return QString();
        static const QHash<QByteArray, QString> texts{
            {"Folder", QStringLiteral("Klasör")},   {"File", QStringLiteral("Dosya")},
            {"Drive", QStringLiteral("Sürücü")},    {"Shortcut", QStringLiteral("Kısayol")},
            {"%1 File", QStringLiteral("%1 Dosyası")},
        };
        return texts.value(QByteArray(source));
    }
};

// Button and menu captions to freedesktop icon names: one table for the whole program.
const struct {
    // Compared whole and case-sensitively after plainCaption(), so write entries without "&" or
    // outer spaces. A caption entered twice would keep its last icon.
    const char* caption;
    const char* icon;
} kCaptionIcons[] = {
    {"Yeni", "document-new"},
    {"Yeni Kayıt", "document-new"},
    {"Kaydet", "document-save"},
    {"Vazgeç", "dialog-cancel"},
    {"İptal", "edit-delete"},
    {"Sil", "edit-delete"},
    {"Düzelt", "document-edit"},
    {"Çıkış", "application-exit"},
    {"Tamam", "dialog-ok"},
    {"Yazdır", "document-print"},
    {"Rapor", "document-print-preview"},
    {"Liste", "view-list-details"},
    {"Yenile", "view-refresh"},
    {"Sorgu", "view-filter"},
    {"Ara", "edit-find"},
    {"Yardım", "help-contents"},
    {"Prg. Hakkında", "help-about"},
    {"Hesap M.", "accessories-calculator"},
    {"İnternet", "internet-web-browser"},
    {"SMS", "mail-message-new"},
    {"Ticket", "mail-mark-important"},
    {"Günlük Kur", "view-currency-list"},
    {"Excel", "x-office-spreadsheet"},
    {"Excel Dökümü", "x-office-spreadsheet"},
    {"Excel Dökümü 1", "x-office-spreadsheet"},
    {"Excel Dökümü 2", "x-office-spreadsheet"},
    {"Yetki Kopyala", "edit-copy"},
    {"Tümüne Evet", "dialog-ok-apply"},
    {"Tümüne Hayır", "dialog-cancel"},
    {"Başlat", "media-playback-start"},
    {"Devam", "go-next"},
    {"Geri", "go-previous"},
    {"Aç", "document-open"},
    {"Aktar", "document-import"},
    {"Default", "view-restore"},
    {"Standart Ekran", "view-restore"},
    {"Liste Dizaynı", "configure"},
    {"Sütun Ekle", "list-add"},
    {"Eleman Ekle", "list-add"},
    {"Sütun Sil", "list-remove"},
    {"Sütun Düzelt", "document-edit"},
    {"Başlık Değiştir", "edit-rename"},
    {"Şablonu Kaydet", "document-save-as"},
    {"Şablon Sil", "edit-delete"},
    {"Firma Oluştur", "folder-new"},
    {"SQL Kullanıcısı Aç", "list-add-user"},
    {"Sıfırla ve Yapıştır", "edit-paste"},
    {"Kes", "edit-cut"},
    {"Kopyala", "edit-copy"},
    {"Yapıştır", "edit-paste"},
    {"Temizle", "edit-clear"},
};

// Words of main-menu captions to the kind of work they open; the first match wins.
const struct {
    // Matched anywhere inside the lower-cased caption, so words must be in Turkish lower case and
    // order decides: "Stok Raporu" holds both "rapor" and "stok" and gets office-report, because
    // "rapor" stands earlier.
    const char* word;
    const char* icon;
} kMenuWords[] = {
    {"çıkış", "application-exit"},     {"yardım", "help-contents"},      {"hakkında", "help-about"},
    {"pencere", "window-duplicate"},    {"kullanıcı", "system-users"},    {"yetki", "dialog-password"},
    {"parametre", "configure"},         {"ayar", "configure"},            {"tema", "preferences-desktop-color"},
    {"yedek", "document-save-all"},     {"analiz", "office-chart-bar"},   {"grafik", "office-chart-line"},
    {"rapor", "office-report"},         {"döküm", "office-report"},       {"liste", "view-list-details"},
    {"fatura", "document-edit"},        {"irsaliye", "document-send"},    {"sipariş", "view-task"},
    {"teklif", "document-edit-sign"},   {"kasa", "wallet-open"},          {"banka", "view-bank"},
    {"çek", "view-financial-list"},     {"senet", "view-financial-list"}, {"kur", "view-currency-list"},
    {"muhasebe", "view-financial-list"}, {"hesap", "view-financial-list"}, {"stok", "package-x-generic"},
    {"depo", "package-x-generic"},      {"üretim", "applications-engineering"}, {"servis", "tools-wizard"},
    {"bakım", "tools-wizard"},          {"mail", "mail-message"},         {"sms", "mail-message-new"},
    {"mesaj", "mail-message"},          {"fax", "document-send"},         {"takvim", "view-calendar"},
    {"görev", "view-pim-tasks"},        {"ajanda", "view-calendar-day"},  {"cari", "user-identity"},
    {"personel", "user-identity"},      {"kod", "view-list-tree"},        {"tanım", "document-properties"},
    {"menü", "view-list-tree"},         {"firma", "go-home"},             {"dönem", "view-calendar"},
};

// Drops the mnemonic mark and outer spaces: "&Kaydet " becomes "Kaydet".
QString plainCaption(const QString& caption)
{
    return QString(caption).remove(u'&').trimmed();
}

const QHash<QString, QString>& captionTable()
{
    // Built on the first call and kept, so later lookups cost one hash access. The captions hold
    // Turkish letters and need fromUtf8(); the icon names are plain ASCII.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const auto& e : kCaptionIcons) t.insert(QString::fromUtf8(e.caption), QString::fromLatin1(e.icon));
        return t;
    }();
    return table;
}

QIcon themeIcon(const QString& name)
{
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

// Gives tool buttons and menu entries the table's picture for their caption as they are
// first polished or added.
class IconGiver : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Polish reaches a button once, before it is first shown, when its caption is normally
        // set. A caption changed later gets no new picture from here.
        if (event->type() == QEvent::Polish) {
            if (auto* b = qobject_cast<QToolButton*>(watched)) give(b);
        } else if (event->type() == QEvent::ActionAdded && qobject_cast<QMenu*>(watched)) {
            give(static_cast<QActionEvent*>(event)->action());
        }
        // The filter sits on the application and sees the events of all its widgets; returning
        // true would keep the event from its receiver.
        return false;
    }

private:
    static void give(QToolButton* b)
    {
        // A button with a default action shows that action's icon, so the picture goes to the
        // action and appears wherever else the action is used.
        if (QAction* a = b->defaultAction()) return give(a);
        const QIcon icon = captionIcon(b->text());
        if (!icon.isNull()) b->setIcon(icon);
    }
    static void give(QAction* a)
    {
        // An icon the action already has is kept; only bare entries are filled in.
        if (!a || a->isSeparator() || !a->icon().isNull()) return;
        const QIcon icon = captionIcon(a->text());
        if (!icon.isNull()) a->setIcon(icon);
    }
};

} // namespace

QString iconNameOf(const QString& caption)
{
    return captionTable().value(plainCaption(caption));
}

QIcon captionIcon(const QString& caption)
{
    return themeIcon(iconNameOf(caption));
}

QIcon menuIcon(const QString& caption)
{
    const QIcon own = captionIcon(caption);
    if (!own.isNull()) return own;
    const QString words = turkishLower(plainCaption(caption));
    for (const auto& w : kMenuWords)
        if (words.contains(QString::fromUtf8(w.word))) {
            // A word whose icon the theme lacks does not end the search; later words still get
            // their chance.
            const QIcon icon = themeIcon(QString::fromLatin1(w.icon));
            if (!icon.isNull()) return icon;
        }
    return themeIcon(QStringLiteral("document-open"));
}

// Draws each size separately instead of scaling one picture, with all measures as fractions of the
// size. Needs a running GUI application, as QPixmap does.
QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pm(size, size);
        // A new pixmap has undefined content; without this the corners outside the rounded square
        // could show garbage.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, size);
        g.setColorAt(0, QColor(0x2f, 0x6f, 0xb5));
        g.setColorAt(1, QColor(0x12, 0x3a, 0x6b));
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        // The half-pixel inset keeps the smoothed edge inside the pixmap. The corner radius is a
        // sixth of the size, 8 at 48 pixels.
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
        // A "V" in white with an orange bar under it.
        QPainterPath v;
        // At size 50 the strokes run from (11, 10) down to (25, 36) and up to (39, 10).
        v.moveTo(size * 0.22, size * 0.2);
        v.lineTo(size * 0.5, size * 0.72);
        v.lineTo(size * 0.78, size * 0.2);
        p.setPen(QPen(Qt::white, size / 7.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(v);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf3, 0x8b, 0x1f));
        // The added pixel keeps the bar visible when small: 2.3 pixels high at size 16, 5 at size
        // 48.
        p.drawRect(QRectF(size * 0.22, size * 0.8, size * 0.56, size / 12.0 + 1));
        // Painting has to end before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

void installProgramLook(QApplication& app)
{
    // Widgets take the default locale when they are created, so this comes first.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    auto* qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    // Qt asks the translator installed last first, so this one answers before Qt's file and passes
    // on what it does not know. The application owns both translators.
    QCoreApplication::installTranslator(new MissingQtTexts(&app));

    // Some platforms (offscreen, a bare X server) give no theme and no search path.
    QStringList paths = QIcon::themeSearchPaths();
    // Adds only folders not yet listed, behind the existing ones, so the platform's own search
    // order stays in force.
    for (const QString& dir :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
        if (!paths.contains(dir)) paths << dir;
    QIcon::setThemeSearchPaths(paths);
    // An empty name or "hicolor", the bare fallback theme, means the desktop chose none; a theme
    // the user did choose is left alone.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("breeze"));
    // Covers single icons that the chosen theme does not have.
    QIcon::setFallbackThemeName(QStringLiteral("breeze"));
    app.setWindowIcon(programIcon());
    app.installEventFilter(new IconGiver(&app));
}

} // namespace vx
