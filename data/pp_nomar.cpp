/*
 * Fills this scene's working copy of the plane and stage choices from the save record on start,
 * and passes save requests on to the shared record store.
 */
#include "data/pp_nomar.h"

#include "data/data_manager.h"

void PP_NOMAR::describe(eng::TypeBuilder<PP_NOMAR>& t) {
    t.field("PP_NUMBER", &PP_NOMAR::PP_NUMBER)
        .field("MINI_PP_NUMBER", &PP_NOMAR::MINI_PP_NUMBER)
        .field("ST_NUMBER", &PP_NOMAR::ST_NUMBER)
        .field("ST_NUMBER_test", &PP_NOMAR::ST_NUMBER_test);
    t.call("PP_NUMBER_SVAE", &PP_NOMAR::PP_NUMBER_SVAE)
        .call("MINI_PP_NUMBER_SVAE", &PP_NOMAR::MINI_PP_NUMBER_SVAE)
        .call("ST_NUMBER_SVAE", &PP_NOMAR::ST_NUMBER_SVAE);
}

void PP_NOMAR::onStart() {
    const data::PlayerData* record = data::record();
    // Without a record the fields keep the values they already had.
    if (!record) return;
    PP_NUMBER = data::planeToFly(record->PP_NUMBER);
    MINI_PP_NUMBER = data::planeToFly(record->MINI_PP_NUMBER);
    ST_NUMBER = record->ST_NUMBER_d;
}

void PP_NOMAR::PP_NUMBER_SVAE() { data::saveRecord(); }

void PP_NOMAR::MINI_PP_NUMBER_SVAE() { data::saveRecord(); }

void PP_NOMAR::ST_NUMBER_SVAE() {
    ST_NUMBER_test = ST_NUMBER;
    // Goes before the save, so the written record already holds the new stage name.
    if (data::PlayerData* record = data::record()) record->ST_NUMBER_d = ST_NUMBER;
    data::saveRecord();
}
