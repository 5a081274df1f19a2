// Which hazard an "Enemy" collider belongs to, for reports of what ended a run.
#pragma once

namespace tw {
class GameObject;
}

namespace tidewell {

/// The enemy class on `part` or its parents ("EnemyBomb", "EnemyStakler", ...), "Jelly" for a
/// jelly, "Enemy" for anything else.
const char* EnemyKind(const tw::GameObject& part);

}  // namespace tidewell
