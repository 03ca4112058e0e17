#include "fiscal/ProstorListener.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

TEST (PremisesSlots, aChoiceLandsInItsSlotAndASlotOutsideTakesNothing)
{
    LogCapture log;
    ProstorListener listener (2);
    EXPECT_EQ (listener.getProstor (1).id, -1);

    juce::XmlElement row ("ITEM");
    row.setAttribute ("id", 7);
    row.setAttribute ("oznakapp", " PP1 ");
    listener.setProstorIDN (fubprem (row), 2);
    EXPECT_EQ (listener.getProstor (2).id, 7);
    EXPECT_EQ (listener.getProstor (2).oznakapp, "PP1");
    EXPECT_EQ (listener.getProstor (1).id, -1);

    for (int outside : {0, 3, -1})
        listener.setProstorIDN (fubprem (9, "PP9"), outside);
    EXPECT_EQ (log.count ("ERROR posoda is wrong"), 3);
    EXPECT_EQ (listener.getProstor (1).id, -1);
    EXPECT_EQ (listener.getProstor (2).id, 7);
    EXPECT_EQ (listener.getProstor (3).id, -1);
}
