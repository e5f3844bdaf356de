/*
 * Lets the test server refuse a deletion and checks that the automation object shows the error and
 * keeps it for a later call.
 */
#include "client/automation/ole_items.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/vosk.h"
#include "tests/server/fixture/server_fixture.h"
#include "tests/support/ui_driver.h"

#include <algorithm>

namespace {

// Finds the member in the dispatch table and invokes it without arguments. The name must be a
// served one, as the search result is dereferenced at once.
DispatchResult Call(COleItems& object, std::string_view name)
{
    const DispatchClass served = COleItems::GetDispatchClass();
    return std::ranges::find(served.members, name, &DispatchMember::name)->invoke(object, {});
}

using AutomationRefusals = CServerFixture;

} // namespace

TEST_F(AutomationRefusals, RemoveTellsOfTheServersRefusal)
{
    server.Post("Ann Lee", "Archive", "Kept", "Stays");
    Vosk().AddViewRef();
    COleItems subject(ObjectKind::Subject, std::make_shared<COleItems>(), nullptr, Vosk(),
                      &client.Load<CSubject>("Kept"));

    CMessageBoxes boxes;
    server.Refuse(Code::DeleteItem, 1);
    Call(subject, "Remove");
    EXPECT_EQ(std::get<int16_t>(Call(subject, "ErrorStatus")), 4);
    EXPECT_EQ(boxes.Take().size(), 1u);
}
