#pragma once

// Whether a range read's records carry their reminder and attendee rows. Readers that only mark
// busy days leave them out: reading them is about a third of a long range's read.
enum class ChildRows { Included, Omitted };
