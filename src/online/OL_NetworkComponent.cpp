/*
 * Ends a connection-bound component by destroying the node that carries it.
 */
#include "online/OL_NetworkComponent.h"

#include "platform/engine/Node.h"

void OL_NetworkComponent::DestroyOnDisconnect() {
    node().Destroy();
}
