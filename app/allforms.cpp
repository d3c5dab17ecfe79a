/*
 * Calls each subsystem's own registration function in one fixed order, so that starting the
 * program takes a single call and a new subsystem is added to this list.
 */
#include "app/allforms.h"

#include "accounts/registerforms.h"
#include "admin/registerforms.h"
#include "core/webservices.h"
#include "app/menukodlari.h"
#include "crm/registerforms.h"
#include "fieldteams/registerforms.h"
#include "finance/registerforms.h"
#include "framework/registerforms.h"
#include "ledger/registerforms.h"
#include "messaging/registerforms.h"
#include "orders/registerforms.h"
#include "organiser/registerforms.h"
#include "quotations/registerforms.h"
#include "reporting/registerforms.h"
#include "service/registerforms.h"
#include "stock/registerforms.h"
#include "stockdocs/registerforms.h"

namespace vx {

void registerAllForms()
{
    registerFrameworkForms();
    registerAdminForms();
    registerReportingForms();
    registerMessagingForms();
    registerAccountsForms();
    registerStockForms();
    registerStockDocsForms();
    registerOrdersForms();
    registerQuotationsForms();
    registerFinanceForms();
    registerLedgerForms();
    registerServiceForms();
    registerFieldteamsForms();
    registerCrmForms();
    registerOrganiserForms();
    registerWebServices();
    // Kept last, so the dispatcher functions u4fprg and menuCodeBuilt are put into the seams after
    // the subsystems above have registered their forms.
    registerAppForms();
}

} // namespace vx
