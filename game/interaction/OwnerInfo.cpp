/*
 * Registers the ownership and display fields under their own names; isRemote and isAI are not
 * registered here and start from their in-class value of false.
 */
#include "game/interaction/OwnerInfo.h"

#include "engine/core/Register.h"

using sortie::OwnerInfo;
SORTIE_REGISTER(OwnerInfo) {
    c.Field("myTeamId", &OwnerInfo::myTeamId);
    c.Field("ownerName", &OwnerInfo::ownerName);
    c.Field("appearOnMap", &OwnerInfo::appearOnMap);
    c.Field("allowSpectate", &OwnerInfo::allowSpectate);
    c.Field("showHealthPercent", &OwnerInfo::showHealthPercent);
    c.Field("spectateDistance_scale", &OwnerInfo::spectateDistance_scale);
    c.Field("showName", &OwnerInfo::showName);
    c.Field("isTargetable", &OwnerInfo::isTargetable);
}
