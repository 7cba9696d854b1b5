/*
 * Serves three service interfaces from one player record, which `record()` looks up anew on each
 * call instead of keeping a pointer. Until `attach` has run and the player database has loaded,
 * reads give 0 or an empty string and writes to the record do nothing. The setters only assign
 * fields; `SavePlayerRecord` is the separate step that calls `Save()`.
 */
#include "app/PlayerRecordAdapters.h"

#include "data/DataContext.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"
#include "engine/core/TypeRegistry.h"

namespace app {

TL_COMPONENT(PlayerRecordAdapters);

// One object is bound under three interfaces, so the totals and the ledger work on the same
// record.
void PlayerRecordAdapters::registerInjection(framework::InjectionMap& map) {
    map.bind<services::IRegionalAnalyticsPlayer>(this);
    map.bind<services::IPurchaseTotals>(this);
    map.bind<services::IPurchaseLedger>(this);
}

data::UserRecord* PlayerRecordAdapters::record() const {
    // The checks go from the outside in, each guarding the next dereference: context, manager, its
    // initialisation, then the user table.
    if (!_context || !_context->user || !_context->user->WasInited() || !_context->user->user) return nullptr;
    return &_context->user->user->Current();
}

bool PlayerRecordAdapters::IsPlayerRecordLoaded() const { return record() != nullptr; }
int PlayerRecordAdapters::playerLevel() const { return record() ? record()->playerLevel : 0; }
// The stored id is optional; an unset one reads the same as no record, as an empty string.
std::string PlayerRecordAdapters::backendId() const {
    return record() ? record()->backendId.value_or(std::string()) : std::string();
}
int PlayerRecordAdapters::battleCount() const { return record() ? record()->battleCount : 0; }
float PlayerRecordAdapters::paidTotal() const { return record() ? record()->paidTotal : 0; }
std::string PlayerRecordAdapters::relayNetworkRegion() const {
    return record() ? record()->relayNetworkRegion.value_or(std::string()) : std::string();
}
int PlayerRecordAdapters::playerRating() const { return record() ? record()->playerRating : 0; }
int PlayerRecordAdapters::playerRank() const { return record() ? record()->playerRank : 0; }
int PlayerRecordAdapters::gems() const { return record() ? record()->gems : 0; }
int PlayerRecordAdapters::coins() const { return record() ? record()->coins : 0; }
int PlayerRecordAdapters::skillPoints() const { return record() ? record()->skillPoints : 0; }
// The count comes from the user table, not the record; a non-null `record()` proves that the
// pointers on the way to it are set.
int PlayerRecordAdapters::GetFreeChestSlotCount() const { return record() ? _context->user->user->GetFreeChestSlotCount() : 0; }

void PlayerRecordAdapters::setPaidTotal(float total) {
    if (data::UserRecord* r = record()) r->paidTotal = total;
}
void PlayerRecordAdapters::setPaidCurrency(const std::string& isoCode) {
    if (data::UserRecord* r = record()) r->paidCurrency = isoCode;
}
void PlayerRecordAdapters::SavePlayerRecord() {
    if (data::UserRecord* r = record()) r->Save();
}

bool PlayerRecordAdapters::WasGranted(const std::string& transactionId) const {
    return record() && _context->user->WasStoreTransactionGranted(transactionId);
}

void PlayerRecordAdapters::Grant(const std::string& transactionId, const std::string& productId,
                                 const std::function<void()>& grant) {
    // With no record loaded there is no ledger to go through, so the grant runs directly;
    // otherwise the manager receives it together with the transaction id.
    if (!record()) return grant();
    _context->user->GrantStoreTransaction(transactionId, productId, grant);
}

}  // namespace app
