#pragma once
#include "framework/baseformdbm.h"
#include "framework/formopen.h"
#include "framework/formregistry.h"

#include <QList>
#include <QPair>

namespace vx {

// The declaration's table, module, screen code and object name on a form,
// before its MasterShow.
void applyDeclaration(TfBaseFormDBM& form, const FormDeclaration& declaration);
// A typed code's prefill: the entry page on a new record (started here unless
// new-record mode did) with the fields written.
void onDegerYaz(TfBaseFormDBM& form, const QList<QPair<QString, QString>>& fields);

namespace detail {
bool formQuery(const FormOptions& options, const FormDeclaration& declaration, QString& where, QString& top);
QWidget* formOwner(const FormOptions& options);
} // namespace detail

// The open routine of a form, of its own declaration or of one made for the call (the
// record history's): the query-filter screen when asked (cancelled: no form), the MDI
// window, the modes, `setup` for the form's own fields, MasterShow, then a typed code
// written into the return field of a new record (or the form's KodOnDegeri).
template <class F, class Setup>
F* openForm(const FormDeclaration& d, const FormOptions& options, Setup&& setup)
{
    QString where, top;
    if (!detail::formQuery(options, d, where, top)) return nullptr;
    F* f = openMdiForm<F>(detail::formOwner(options));
    // A form of its own declaration took it when it was made.
    if constexpr (!requires { F::declaration(); }) applyDeclaration(*f, d);
    f->YeniKayitModu = options.yeni;
    if (!options.filtre.isEmpty()) f->SabitFiltre = options.filtre;
    if (!options.parametreler.empty()) f->SabitParametreler = options.parametreler;
    f->ListeGizle = options.liste;
    f->SorguModu = options.sorgu;
    if (options.sorgu) {
        f->SorguFiltre = where;
        f->SorguTop = top;
    }
    setup(*f);
    f->MasterShow();
    // A form whose screen and list name no title of their own takes its declaration's.
    if (f->windowTitle().trimmed().isEmpty() && !d.caption.isEmpty()) f->setWindowTitle(d.caption);
    if (options.kod.trimmed().isEmpty()) return f;
    if constexpr (requires { f->KodOnDegeri(options.kod); })
        f->KodOnDegeri(options.kod);
    else if (!d.returnField.isEmpty())
        onDegerYaz(*f, {{d.returnField, options.kod}});
    return f;
}

template <class F, class Setup>
F* openForm(const FormOptions& options, Setup&& setup)
{
    return openForm<F>(F::declaration(), options, std::forward<Setup>(setup));
}

template <class F>
F* openForm(const FormOptions& options)
{
    return openForm<F>(options, [](F&) {});
}

// Declares F (its static declaration()) with openForm as its open routine.
template <class F>
void declareForm(NewRecordOpener newRecord = {})
{
    declareForm(DeclaredForm{F::declaration(), [](const FormOptions& o) -> QWidget* { return openForm<F>(o); },
                             std::move(newRecord)});
}

} // namespace vx
