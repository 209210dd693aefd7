#pragma once

class EmbeddedConnection;

// The assessment tool's adult findings and elderly pages for the demo
// hospital: every interview of a patient aged 18 to 59 at the interview gets
// the roles of the patient's household, work and stay ticked, the stay's
// problems rated and a few "others" texts that tell of them; every interview
// of a patient aged 60 or more gets its sixteen elderly pages, which tell of
// the household the unit recorded (the children, the caregiver and whom the
// patient lives with). Runs after the interviews and the households exist;
// the same data gives the same rows.
namespace DemoAdultElderly {

void create(EmbeddedConnection& connection);

} // namespace DemoAdultElderly
